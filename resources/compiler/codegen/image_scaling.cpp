// ============================================================
// Images fitted to a size
// ============================================================
// The image fitted into a width by height bitmap, centred on the window background colour, with
// a 2-pixel margin when there is room for one. A size below 1 takes the fitted image's size.
HBITMAP ZQ_LoadImageToBitmapScaled(const std::wstring &path, int width, int height)
{
    Gdiplus::Bitmap *image = ZQ_LoadGdiplusImage(path);
    if (!image)
        return NULL;
    const int imageWidth = static_cast<int>(image->GetWidth());
    const int imageHeight = static_cast<int>(image->GetHeight());

    int maxWidth = width - 4;
    int maxHeight = height - 4;
    if (maxWidth <= 0 || maxHeight <= 0) {
        maxWidth = width > 0 ? width : imageWidth;
        maxHeight = height > 0 ? height : imageHeight;
    }
    const float ratio = (std::min)(static_cast<float>(maxWidth) / imageWidth,
                                   static_cast<float>(maxHeight) / imageHeight);
    const int newWidth = (std::max)(1, static_cast<int>(imageWidth * ratio));
    const int newHeight = (std::max)(1, static_cast<int>(imageHeight * ratio));
    const int canvasWidth = width > 0 ? width : newWidth;
    const int canvasHeight = height > 0 ? height : newHeight;

    HBITMAP bitmap = NULL;
    {
        Gdiplus::Bitmap canvas(canvasWidth, canvasHeight, PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(&canvas);
        graphics.Clear(Gdiplus::Color(255, 240, 240, 240));
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        graphics.DrawImage(image, (canvasWidth - newWidth) / 2, (canvasHeight - newHeight) / 2,
                           newWidth, newHeight);
        if (canvas.GetHBITMAP(Gdiplus::Color(255, 240, 240, 240), &bitmap) != Gdiplus::Ok)
            bitmap = NULL;
    }
    delete image;
    return bitmap;
}

// The image stretched to exactly width by height (each at least 1) on a transparent bitmap.
HBITMAP ZQ_LoadImageToBitmapStretch(const std::wstring &path, int width, int height)
{
    if (width < 1)
        width = 1;
    if (height < 1)
        height = 1;
    Gdiplus::Bitmap *image = ZQ_LoadGdiplusImage(path);
    if (!image)
        return NULL;

    HBITMAP bitmap = NULL;
    {
        Gdiplus::Bitmap canvas(width, height, PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(&canvas);
        graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.DrawImage(image, 0, 0, width, height);
        if (canvas.GetHBITMAP(Gdiplus::Color(0, 0, 0, 0), &bitmap) != Gdiplus::Ok)
            bitmap = NULL;
    }
    delete image;
    return bitmap;
}
