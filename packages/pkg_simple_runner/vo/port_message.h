#pragma once

#include "pkg_core_ui/vo/ks_log_info.h"
#include "pkg_simple_runner/vo/bread_crumb_item.h"
#include "pkg_simple_runner/vo/port_event.h"

#include <string>
#include <variant>

namespace ks
{

// One message on a run's port: a text (lines separated by "\n"), a log entry, a step of the
// trail, or an event for the window's event bus (a ProgressEvent among them).
using PortMessage = std::variant<std::string, KSLogInfo, BreadCrumbItem, PortEvent>;

} // namespace ks
