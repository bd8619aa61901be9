// user classes
// [section 47] clipboard HTML, images and monitoring: not written yet
