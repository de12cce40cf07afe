// libjpeg reports an error by calling a function that must not return. Ours jumps back to
// the caller's setjmp, so a damaged file or a full disk becomes a false return instead of
// ending the program.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct JpegFailure
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Errors of `info` jump to `failure.jump`; warnings are dropped. The caller's setjmp frame
// must hold no C++ object with a destructor.
void ReportJpegFailures(jpeg_decompress_struct& info, JpegFailure& failure);
void ReportJpegFailures(jpeg_compress_struct& info, JpegFailure& failure);

// Sets up `info` for an RGB picture of `width` x `height` at `quality` (1 to 100), after
// jpeg_create_compress and a destination.
void SetJpegPicture(jpeg_compress_struct& info, int width, int height, int quality);
