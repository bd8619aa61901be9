// [section 42] multi-window management, Flex layout, sub-window class and creation: not written yet
