// [section 41] button notes: not written yet
