/*
 * Wraps the application's xcb connection to intern atoms and to read and write 32-bit window
 * properties. ofApplication gives one only on the xcb platform with a live connection. atom and
 * read each send a request, wait for its reply and free it.
 */
#include "platform/desktop/X11Properties.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {

std::optional<X11Properties> X11Properties::ofApplication()
{
    // The offscreen platform may answer for X11 too, with no connection behind it.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    return X11Properties(x11->connection());
}

quint32 X11Properties::rootWindow() const
{
    // The root window of the connection's first screen.
    return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

quint32 X11Properties::atom(const char *name) const
{
    // With only_if_exists false, the server creates the atom when no atom has that name yet.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(m_connection, false, quint16(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
    // A failed request gives no reply, and the atom then reads as XCB_ATOM_NONE.
    const quint32 result = reply ? reply->atom : quint32(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

QList<quint32> X11Properties::read(quint32 window, quint32 property, quint32 type) const
{
    QList<quint32> values;
    // Asks for at most 1024 32-bit words from offset 0, so a longer property is cut there.
    const xcb_get_property_cookie_t cookie = xcb_get_property(m_connection, false, window, property, type, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, cookie, nullptr);
    if (reply && reply->format == 32 && reply->type == type) {
        const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
        // The value length is in bytes; dividing by 4 gives the number of 32-bit values.
        values = QList<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

void X11Properties::write(quint32 window, quint32 property, quint32 type, const QList<quint32> &values) const
{
    // Replaces the whole property; with format 32 the count is the number of values, not of bytes.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, type, 32, quint32(values.size()),
                        values.constData());
}

} // namespace platform
