// What a Qt Widgets host file pays anyway: <QWidget> and the standard headers the public API names. The
// public header may add no more than a few per cent to it (Check.cmake).
#include <QWidget>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
