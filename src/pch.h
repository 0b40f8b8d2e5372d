// Precompiled header: the heavy third-party headers that most translation units include.
#pragma once

#include <QtCore>
#include <QtNetwork>
#include <boost/multiprecision/cpp_int.hpp>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
