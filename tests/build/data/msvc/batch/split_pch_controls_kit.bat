@echo off
cd /d "%~dp0"
chcp 65001 > nul
call "@TMP@/vs/vcvars64.bat"
cd /d "@TMP@/b"
set "INCLUDE=%INCLUDE%;@TMP@/kit"
del /q "@TMP@/b/app_resource.res" 2>nul
rc.exe /nologo /fo "@TMP@/b/app_resource.res" "@TMP@/b/app_resource.rc"
if errorlevel 1 exit /b 1
  cl.exe /nologo /MD /EHsc /std:c++17 /utf-8 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /Zc:inline /I "@TMP@/kit" /D TAITANK_AVAILABLE /c "@TMP@/kit/taitank.cc" /Fo"taitank.obj"
if errorlevel 1 exit /b 1
  cl.exe /nologo /MD /EHsc /std:c++17 /utf-8 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /Zc:inline /I "@TMP@/kit" /D TAITANK_AVAILABLE /c "@TMP@/kit/taitank_util.cc" /Fo"taitank_util.obj"
if errorlevel 1 exit /b 1
if exist "pch.pch" goto zq_pch_done_fw
  cl.exe /nologo /MD /EHsc /std:c++17 /utf-8 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /Zc:inline /I "@TMP@/kit" /D TAITANK_AVAILABLE /I "@TMP@/kit" /D TAITANK_AVAILABLE /Ycpch.h /c pch.cpp /Fp"pch.pch" /Fo"pch.obj"
if errorlevel 1 exit /b 1
:zq_pch_done_fw
  cl.exe /nologo /MD /EHsc /std:c++17 /utf-8 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /Zc:inline /I "@TMP@/kit" /D TAITANK_AVAILABLE /I "@TMP@/kit" /D TAITANK_AVAILABLE /Yupch.h /Fp"pch.pch" /c generated_framework_runtime.cpp /Fo"framework_runtime.obj"
if errorlevel 1 exit /b 1
  copy /Y framework_runtime.hash framework_runtime_built.hash >nul
  cl.exe /nologo /MD /EHsc /std:c++17 /utf-8 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /Zc:inline /I "@TMP@/kit" /D TAITANK_AVAILABLE /I "@TMP@/kit" /D TAITANK_AVAILABLE /Yupch.h /Fp"pch.pch" /c generated_framework.cpp /Fo"framework.obj"
if errorlevel 1 exit /b 1
  copy /Y framework_core.hash framework_core_built.hash >nul
  cl.exe /nologo /MD /EHsc /std:c++17 /utf-8 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /Zc:inline /I "@TMP@/kit" /D TAITANK_AVAILABLE /I "@TMP@/kit" /D TAITANK_AVAILABLE /Yupch.h /Fp"pch.pch" /c generated_framework_controls.cpp /Fo"framework_controls.obj"
if errorlevel 1 exit /b 1
  copy /Y framework_controls.hash framework_controls_built.hash >nul
  copy /Y framework.hash framework_built.hash >nul
  cl.exe /nologo /MD /EHsc /std:c++17 /utf-8 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /Zc:inline /I "@TMP@/kit" /D TAITANK_AVAILABLE /I "@TMP@/kit" /D TAITANK_AVAILABLE /Yupch.h /Fp"pch.pch" /c main.cpp /Fo"main.obj"
if errorlevel 1 exit /b 1
  copy /Y framework_main.hash framework_main_built.hash >nul
  copy /Y user_source.hash user_source_built.hash >nul
  link.exe pch.obj framework.obj framework_runtime.obj framework_controls.obj main.obj taitank.obj taitank_util.obj "@TMP@/b/app_resource.res" /OUT:"@TMP@/b/Demo.exe" /SUBSYSTEM:WINDOWS /INCREMENTAL /IGNORE:4232 /MACHINE:X64  kernel32.lib user32.lib gdi32.lib comctl32.lib advapi32.lib shell32.lib ole32.lib oleaut32.lib ws2_32.lib wininet.lib winhttp.lib gdiplus.lib odbc32.lib crypt32.lib imm32.lib psapi.lib dbghelp.lib version.lib comdlg32.lib iphlpapi.lib winmm.lib rpcrt4.lib msimg32.lib
exit /b %ERRORLEVEL%
