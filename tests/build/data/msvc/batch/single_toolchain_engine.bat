@echo off
cd /d "%~dp0"
chcp 65001 > nul
call "@TMP@/tc/setenv.bat" x64
set "INCLUDE=@TMP@/tc/include;@TMP@/tc/include/um;@TMP@/tc/include/shared;@TMP@/tc/include/ucrt"
set "LIB=@TMP@/tc/lib/x64;@TMP@/tc/lib/um/x64;@TMP@/tc/lib/ucrt/x64"
set "CL="
set "_CL_="
cd /d "@TMP@/b"
del /q "@TMP@/b/app_resource.res" 2>nul
"@TMP@/tc/bin/x64/rc.exe" /nologo /fo "@TMP@/b/app_resource.res" "@TMP@/b/app_resource.rc"
if errorlevel 1 exit /b 1
cl.exe /nologo /MD /EHsc /std:c++17 /utf-8 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /Zc:inline /I "@TMP@/qjs/include" /Fe:"@TMP@/b/Demo.exe" "@TMP@/b/main.cpp" "@TMP@/b/app_resource.res" /link /NOEXP /SUBSYSTEM:WINDOWS /INCREMENTAL /IGNORE:4232 /MACHINE:X64  kernel32.lib user32.lib gdi32.lib comctl32.lib advapi32.lib shell32.lib ole32.lib oleaut32.lib ws2_32.lib wininet.lib winhttp.lib gdiplus.lib odbc32.lib crypt32.lib imm32.lib psapi.lib dbghelp.lib version.lib comdlg32.lib iphlpapi.lib winmm.lib rpcrt4.lib msimg32.lib "@WTMP@\qjs\lib\quickjs.lib" 
exit /b %ERRORLEVEL%
