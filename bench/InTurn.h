#pragma once

#include <algorithm>
#include <vector>

// Two cases of a benchmark taken in turn: each round runs both, the one first and then the
// other, so that a slow spell of the shared machine weighs on both alike.
class InTurn
{
public:
    template <typename First, typename Second>
    void round(First &&first, Second &&second)
    {
        if (m_firstLeads) {
            first();
            second();
        } else {
            second();
            first();
        }
        m_firstLeads = !m_firstLeads;
    }

private:
    bool m_firstLeads = true;
};

template <typename T>
double median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return double(values[values.size() / 2]);
}
