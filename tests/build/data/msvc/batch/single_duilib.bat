@echo off
cd /d "%~dp0"
chcp 65001 > nul
call "@TMP@/vs/vcvars64.bat"
cd /d "@TMP@/b"
set "INCLUDE=%INCLUDE%;@TMP@/duilib/include"
set "INCLUDE=%INCLUDE%;@TMP@/native/include"
set "LIB=%LIB%;@TMP@/native/lib"
del /q "@TMP@/b/app_resource.res" 2>nul
rc.exe /nologo /fo "@TMP@/b/app_resource.res" "@TMP@/b/app_resource.rc"
if errorlevel 1 exit /b 1
cl.exe /nologo /MD /EHsc /std:c++17 /utf-8 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /Zc:inline /I "@TMP@/native/include" /I "@TMP@/duilib/include" /wd4828 /Fe:"@TMP@/b/Demo.exe" "@TMP@/b/main.cpp" "@TMP@/b/app_resource.res" /link /SUBSYSTEM:WINDOWS /INCREMENTAL /IGNORE:4232 /MACHINE:X64  kernel32.lib user32.lib gdi32.lib comctl32.lib advapi32.lib shell32.lib ole32.lib oleaut32.lib ws2_32.lib wininet.lib winhttp.lib gdiplus.lib odbc32.lib crypt32.lib imm32.lib psapi.lib dbghelp.lib version.lib comdlg32.lib iphlpapi.lib winmm.lib rpcrt4.lib msimg32.lib zip.lib /LIBPATH:"@TMP@/native/lib" /LIBPATH:"@TMP@/duilib/lib" duilib.lib
exit /b %ERRORLEVEL%
