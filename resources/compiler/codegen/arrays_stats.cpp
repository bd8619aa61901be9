// ============================================================
// Arrays: statistics and random choice
// ============================================================

double ZQ_ArraySum(const std::vector<ZQ_Any> &arr)
{
    double sum = 0;
    for (const ZQ_Any &e : arr)
        sum += e.toDouble();
    return sum;
}

double ZQ_ArrayAvg(const std::vector<ZQ_Any> &arr)
{
    // Without the empty check this would be 0.0 / 0, which is NaN.
    return arr.empty() ? 0 : ZQ_ArraySum(arr) / static_cast<double>(arr.size());
}

double ZQ_ArrayMax(const std::vector<ZQ_Any> &arr)
{
    if (arr.empty())
        return 0;
    // Starting from the first element rather than 0 keeps an all-negative array right: -5, -2
    // gives -2.
    double best = arr[0].toDouble();
    for (const ZQ_Any &e : arr)
        best = std::max(best, e.toDouble());
    return best;
}

double ZQ_ArrayMin(const std::vector<ZQ_Any> &arr)
{
    if (arr.empty())
        return 0;
    double best = arr[0].toDouble();
    // A NaN compares false, so a later one is skipped, but one in the first element stays the
    // result.
    for (const ZQ_Any &e : arr)
        best = std::min(best, e.toDouble());
    return best;
}

// Any element, each equally likely; the empty value for an empty array.
ZQ_Any ZQ_ArrayRandom(const std::vector<ZQ_Any> &arr)
{
    if (arr.empty())
        return ZQ_Any();
    return arr[static_cast<size_t>(ZQ_RandomBelow(arr.size()))];
}

// Fisher-Yates: every order equally likely.
void ZQ_ArrayShuffle(std::vector<ZQ_Any> &arr)
{
    // Slot i - 1 may swap with itself, which equal likelihood needs; an array of 0 or 1 elements
    // draws no random number.
    for (size_t i = arr.size(); i > 1; --i)
        std::swap(arr[i - 1], arr[static_cast<size_t>(ZQ_RandomBelow(i))]);
}
