#include "publish/Scrambler.h"

#include "ScrambleTables.h"

using vctScrambleTables::BLOCK_SIZE;
using vctScrambleTables::MASK;
using vctScrambleTables::PERMUTATION;

namespace
{
// Start of the unpermuted tail: the first block start i with i >= length - 26.
int TailStart(int length)
{
    int start = 0;
    while (start < length - BLOCK_SIZE)
        start += BLOCK_SIZE;
    return start;
}
}

// Block starts are multiples of 26, so the mask index of position start + k is k.
void vctMyCryptoop::Encrypt(const unsigned char* source, unsigned char* destination, int length) const
{
    if (length <= 0)
        return;
    const int tail = TailStart(length);
    for (int start = 0; start < tail; start += BLOCK_SIZE)
        for (int j = 0; j < BLOCK_SIZE; ++j)
            destination[start + PERMUTATION[j]] = source[start + j] ^ MASK[PERMUTATION[j]];
    for (int n = tail; n < length; ++n)
        destination[n] = source[n] ^ MASK[n % BLOCK_SIZE];
}

void vctMyCryptoop::Decrypt(const unsigned char* source, unsigned char* destination, int length) const
{
    if (length <= 0)
        return;
    const int tail = TailStart(length);
    for (int start = 0; start < tail; start += BLOCK_SIZE)
        for (int j = 0; j < BLOCK_SIZE; ++j)
            destination[start + j] = source[start + PERMUTATION[j]] ^ MASK[PERMUTATION[j]];
    for (int n = tail; n < length; ++n)
        destination[n] = source[n] ^ MASK[n % BLOCK_SIZE];
}
