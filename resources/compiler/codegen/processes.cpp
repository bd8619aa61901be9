// [section 31] processes and privileges: not written yet
