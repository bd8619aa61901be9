// [section 15] list view selection and view mode: not written yet
