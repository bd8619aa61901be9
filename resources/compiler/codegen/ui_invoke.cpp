// [section 14] cross-thread UI invoke queue: not written yet
