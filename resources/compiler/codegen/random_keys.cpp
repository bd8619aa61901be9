// [section 45] random keys, random bytes, UUIDs: not written yet
