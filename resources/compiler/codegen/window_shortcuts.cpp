// [section 26] window show, hide, enable and disable shortcuts: not written yet
