// Scrambling of the player configuration: a fixed byte permutation inside 26-byte blocks
// followed by a repeating exclusive-or mask. The tour player reverses it with the same
// tables (publish/scramble-tables.json).
#pragma once

class vctMyCryptoop
{
public:
    virtual ~vctMyCryptoop() = default;

    // Writes `length` scrambled bytes of `source` into `destination` (separate buffers of
    // that length). Every 26-byte block that is followed by at least one more byte is
    // permuted, the rest (1 to 26 bytes) is kept in place, then every byte is masked.
    // Nothing happens for a length of 0 or less.
    void Encrypt(const unsigned char* source, unsigned char* destination, int length) const;
    // The inverse of Encrypt, as the player reads config.bin.
    void Decrypt(const unsigned char* source, unsigned char* destination, int length) const;
};
