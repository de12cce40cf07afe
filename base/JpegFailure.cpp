/*
 * Points libjpeg's error handling at a JpegFailure, turning a fatal error into a longjmp and
 * dropping warnings, and sets the fields for compressing an RGB picture.
 */
#include "base/JpegFailure.h"

namespace
{
void JumpBack(j_common_ptr info)
{
    // The cast holds because manager is JpegFailure's first member, so the err pointer that
    // libjpeg passes back is the whole struct.
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

void DropWarning(j_common_ptr, int)
{
}

jpeg_error_mgr* Manager(JpegFailure& failure)
{
    jpeg_error_mgr* manager = jpeg_std_error(&failure.manager);
    manager->error_exit = JumpBack;
    manager->emit_message = DropWarning;
    return manager;
}
}

void ReportJpegFailures(jpeg_decompress_struct& info, JpegFailure& failure)
{
    info.err = Manager(failure);
}

void ReportJpegFailures(jpeg_compress_struct& info, JpegFailure& failure)
{
    info.err = Manager(failure);
}

void SetJpegPicture(jpeg_compress_struct& info, int width, int height, int quality)
{
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
}
