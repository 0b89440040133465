#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

namespace platform {

// A screen's controls of one kind by the numbers of their given names (Label1, Label2, ...);
// numbers that name no control give nullptr. The screen does not own them through this:
// they are its children.
template <typename Control>
class Numbered
{
public:
    Control *operator[](int n) const
    {
        return n >= 1 && std::size_t(n) < m_controls.size() ? m_controls[std::size_t(n)] : nullptr;
    }

    Control *put(int n, Control *control)
    {
        assert(n >= 1);
        if (std::size_t(n) >= m_controls.size())
            m_controls.resize(std::size_t(n) + 1);
        m_controls[std::size_t(n)] = control;
        return control;
    }

private:
    std::vector<Control *> m_controls;
};

} // namespace platform
