// ============================================================
// Checksum of a file's content
// ============================================================

// The CRC32 of the file's bytes; -1 when the file cannot be opened for shared reading or a read
// fails, so a missing file never looks like a checksum.
intptr_t ZQ_FileCRC32(const std::wstring &filePath)
{
    unsigned int crc = 0xFFFFFFFFu;
    if (!ZqEachFileBlock(filePath, [&](const unsigned char *bytes, DWORD size) {
            crc = ZqCrc32Update(crc, bytes, size);
            return true;
        }))
        return -1;
    return ZqCrc32Value(crc ^ 0xFFFFFFFFu);
}
