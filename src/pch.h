// Precompiled header: the heavy third-party headers that most translation units include.
#pragma once

// First, so that the task type carries its [[nodiscard]] everywhere.
#include "core/task.h"

#include <QtCore>
#include <QtNetwork>
#include <boost/multiprecision/cpp_int.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
