#pragma once

#include <string>
#include <string_view>

namespace molvan {

// The four markers that tell a loading page which of its forms to take. They have no values; they are
// only type parameters of the sheet's `LoadingPage`. Each one's id is its own type name.
//
//   Paysheet::shared().presentPage(loadingPageId<Transition::Error>());   // "LoadingPage<Error>"
struct Transition final {
    struct Start final {
        static constexpr std::string_view id = "Start";
        Start() = delete;
    };
    struct Finishing final {
        static constexpr std::string_view id = "Finishing";
        Finishing() = delete;
    };
    struct Shutdown final {
        static constexpr std::string_view id = "Shutdown";
        Shutdown() = delete;
    };
    struct Error final {
        static constexpr std::string_view id = "Error";
        Error() = delete;
    };
    Transition() = delete;
};

// The one printer of loading-page ids, used by the page registry, the steps and analytics alike.
template<typename Marker>
[[nodiscard]] std::string loadingPageId()
{
    return "LoadingPage<" + std::string(Marker::id) + ">";
}

// The home page's id in the page registry.
inline constexpr std::string_view homePageId = "HomePage";

} // namespace molvan
