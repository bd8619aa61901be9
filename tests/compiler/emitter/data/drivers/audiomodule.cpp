// The audio support library under wine: a WAV file the driver writes (one second of silence)
// with its length and positions (through MCI, or from its header where MCI has no device);
// playing answers at once, true on a machine with a sound device and false with the reason where
// there is none; bad handles and files are errors with their message.

static std::wstring ZQT_WriteWav(const wchar_t *name, unsigned milliseconds)
{
    const unsigned rate = 8000;
    const unsigned samples = rate * milliseconds / 1000;
    std::string file = "RIFF";
    const auto put32 = [&](unsigned v) {
        for (int i = 0; i < 4; ++i)
            file += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto put16 = [&](unsigned v) {
        file += static_cast<char>(v & 0xFF);
        file += static_cast<char>((v >> 8) & 0xFF);
    };
    put32(36 + samples);
    file += "WAVEfmt ";
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(rate);
    put32(rate); // bytes per second
    put16(1); // block
    put16(8); // bits
    file += "data";
    put32(samples);
    file.append(samples, static_cast<char>(0x80));
    const std::wstring path = ZQ_ExecutableFolder() + L"\\" + name;
    FILE *out = _wfopen(path.c_str(), L"wb");
    if (out) {
        fwrite(file.data(), 1, file.size(), out);
        fclose(out);
    }
    return path;
}

static void ZQT_Cases()
{
    const std::wstring wav = ZQT_WriteWav(L"一秒.wav", 1000);
    const intptr_t audio = ZQ_音频_打开(wav);
    ZQT_CHECK("a WAV opens", audio != 0, true);
    ZQT_CHECK("length of one second", ZQ_音频_取长度(audio), 1000);
    ZQT_CHECK("position at the start", ZQ_音频_取位置(audio), 0);
    ZQT_CHECK("moved to the middle", ZQ_音频_置位置(audio, 500), true);
    ZQT_CHECK("no position past the end", ZQ_音频_置位置(audio, 5000), false);
    ZQT_CHECK("position in the middle", ZQ_音频_取位置(audio), 500);
    ZQT_CHECK("a negative position is refused", ZQ_音频_置位置(audio, -1), false);
    ZQT_CHECK("the refusal says why", ZQ_音频_取错误信息(), L"位置不能小于 0");
    ZQT_CHECK("volume out of range", ZQ_音频_置音量(audio, 101), false);

    // Playing returns at once: true where a sound device takes it, else false with the reason.
    const ULONGLONG before = GetTickCount64();
    const bool played = ZQ_音频_播放(audio);
    const std::wstring reason = ZQ_音频_取错误信息();
    ZQT_CHECK("playing returns at once", GetTickCount64() - before < 3000, true);
    ZQT_CHECK("a failed play says why", played || !reason.empty(), true);
    ZQT_VALUE("played", played ? L"true" : L"false");
    ZQT_VALUE("play error", reason);
    ZQT_CHECK("stopped", ZQ_音频_停止(audio), true);
    ZQT_CHECK("back at the start", ZQ_音频_取位置(audio), 0);
    ZQT_CHECK("closed", ZQ_音频_关闭(audio), true);

    // Handles that are none, files that are not there.
    ZQT_CHECK("a closed handle plays no more", ZQ_音频_播放(audio), false);
    ZQT_CHECK("the closed handle says why", ZQ_音频_取错误信息(), L"无效的音频句柄");
    ZQT_CHECK("length of no handle", ZQ_音频_取长度(12345), -1);
    ZQT_CHECK("a missing file", ZQ_音频_打开(ZQ_ExecutableFolder() + L"\\无.wav"), 0);
    ZQT_CHECK("the missing file says so", ZQ_音频_取错误信息().rfind(L"文件不存在：", 0) == 0,
              true);
    ZQT_CHECK("a path with a quote", ZQ_音频_打开(L"a\"b.wav"), 0);
    ZQT_CHECK("a file that is no audio",
              ZQ_音频_打开(ZQT_WriteOwnFile(L"文本.wav", "not a wave file")), 0);
    ZQT_CHECK("the file that is no audio says why", ZQ_音频_取错误信息().empty(), false);
}
