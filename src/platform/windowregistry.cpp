/*
 * Holds one self-clearing pointer per window type, shared program-wide.
 */
#include "platform/windowregistry.h"

namespace windows {

QHash<std::type_index, QPointer<QWidget>>& registry() {
    static QHash<std::type_index, QPointer<QWidget>> r;
    return r;
}

}  // namespace windows
