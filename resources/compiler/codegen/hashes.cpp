// [section 44] hashes, HMAC, CRC32, URL, HTML, hex and Unicode encodings, RC4 and XOR: not written yet
