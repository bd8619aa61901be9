// [section 23] control geometry, visibility, enabled and check state: not written yet
