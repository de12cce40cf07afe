/*
 * Scales an RGB picture streamed row by row with a separable tent filter. TapsFor precomputes, for
 * each output column and each output row, which source samples contribute and with what normalised
 * weights. ScaleRows reads each source row once and scales it across into floats. It keeps in a
 * deque only the rows that the current output row's vertical taps still need, and blends them down
 * into one output row.
 */
#include "base/PictureScaling.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace
{
// The source samples one output sample is made of, with their weights (summing to 1).
struct Taps
{
    int first = 0;
    std::vector<float> weights;
};

std::vector<Taps> TapsFor(int from, int to)
{
    const double scale = static_cast<double>(from) / to;
    const double support = std::max(1.0, scale);
    std::vector<Taps> all(static_cast<size_t>(to));
    for (int i = 0; i < to; ++i)
    {
        // Maps each output sample's centre to source coordinates. From 4 to 2, scale and support
        // are both 2, and output 0 centres at 0.5. It takes samples 0..2 with raw weights 0.75,
        // 0.75 and 0.25, normalised to about 0.43, 0.43 and 0.14.
        const double centre = (i + 0.5) * scale - 0.5;
        const int low = std::max(0, static_cast<int>(std::ceil(centre - support)));
        const int high = std::min(from - 1, static_cast<int>(std::floor(centre + support)));
        Taps& taps = all[i];
        double sum = 0;
        for (int k = low; k <= high; ++k)
        {
            const double weight = std::max(0.0, 1.0 - std::abs(k - centre) / support);
            taps.weights.push_back(static_cast<float>(weight));
            sum += weight;
        }
        taps.first = low;
        if (sum <= 0) // the centre lies outside the picture: take the nearest sample
        {
            // Falls back to the single source sample nearest the centre, clamped into 0..from-1.
            taps.first = std::clamp(static_cast<int>(std::lround(centre)), 0, from - 1);
            taps.weights.assign(1, 1.0f);
            continue;
        }
        for (float& weight : taps.weights)
            weight = static_cast<float>(weight / sum);
    }
    return all;
}
}

bool ScaleRows(const wxSize& from, const wxSize& to, const std::function<bool(unsigned char*)>& readRow,
               const std::function<bool(const unsigned char*)>& writeRow)
{
    if (from.x <= 0 || from.y <= 0 || to.x <= 0 || to.y <= 0)
        return false;
    const std::vector<Taps> across = TapsFor(from.x, to.x);
    const std::vector<Taps> down = TapsFor(from.y, to.y);
    std::vector<unsigned char> source(static_cast<size_t>(from.x) * 3);
    std::deque<std::vector<float>> rows; // scaled across, source rows rowsStart...
    int rowsStart = 0;
    int nextSource = 0;
    std::vector<float> sum(static_cast<size_t>(to.x) * 3);
    std::vector<unsigned char> out(static_cast<size_t>(to.x) * 3);
    for (const Taps& taps : down)
    {
        const int last = taps.first + static_cast<int>(taps.weights.size()) - 1;
        // Reads source rows up to the last one this output row needs; each row read is scaled
        // across once and queued.
        while (nextSource <= last)
        {
            if (!readRow(source.data()))
                return false;
            std::vector<float> row(static_cast<size_t>(to.x) * 3, 0.0f);
            for (int x = 0; x < to.x; ++x)
            {
                const Taps& tap = across[x];
                const unsigned char* in = source.data() + static_cast<size_t>(tap.first) * 3;
                float r = 0, g = 0, b = 0;
                for (size_t k = 0; k < tap.weights.size(); ++k, in += 3)
                {
                    r += tap.weights[k] * in[0];
                    g += tap.weights[k] * in[1];
                    b += tap.weights[k] * in[2];
                }
                row[3 * x] = r;
                row[3 * x + 1] = g;
                row[3 * x + 2] = b;
            }
            rows.push_back(std::move(row));
            ++nextSource;
        }
        // Drops queued rows above this output row's first tap, so the deque holds about as many
        // rows as the vertical support spans.
        while (rowsStart < taps.first)
        {
            rows.pop_front();
            ++rowsStart;
        }
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (size_t k = 0; k < taps.weights.size(); ++k)
        {
            // The index is taken relative to rowsStart because the deque's front is source row
            // rowsStart.
            const std::vector<float>& row = rows[taps.first - rowsStart + k];
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += taps.weights[k] * row[i];
        }
        for (size_t i = 0; i < sum.size(); ++i)
            out[i] = static_cast<unsigned char>(std::clamp(std::lround(sum[i]), 0L, 255L));
        if (!writeRow(out.data()))
            return false;
    }
    // Rows no output needs (the last of a reduction) are left unread.
    return true;
}
