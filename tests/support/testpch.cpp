// The one source of each test folder's precompiled-header target (cmake/ZqTargets.cmake): the
// header QtTest is compiled beside it, once for every test of the folder.
