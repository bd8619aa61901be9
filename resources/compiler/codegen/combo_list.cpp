// [section 12] combo box and list box functions: not written yet
