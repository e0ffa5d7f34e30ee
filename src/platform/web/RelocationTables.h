#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace molvan::platform {

// The relocation tables of the shared objects in this process: what the dynamic loader reads of an
// object while it loads it, and never again. Their pages stay mapped afterwards, and so counted in the
// process's resident memory, until the kernel reclaims them; the web engine's library alone carries
// more than ten megabytes of them. WebEngineLoader gives back those of the libraries the module brings
// in, once they are loaded.
//
// What giving back guarantees:
//  - only the table of relative and symbol relocations (DT_RELA or DT_REL) is given back, not the
//    symbols, the lazy-binding table or anything else of the object;
//  - only whole pages wholly inside the table, and inside a loaded segment that is never writable: the
//    pages the loader relocated (the object's data, its relro) are the process's own copies and are never
//    touched; an object with text relocations is left whole;
//  - a page given back is the file's own, unchanged: it is unmapped from this process only, and mapped
//    from the file again if anything reads it, so nothing but the resident figure can tell.
//
//   const auto before = loadedObjects();
//   library.load();
//   releaseRelocationTables(before);
struct LoadedObject {
    std::uintptr_t base = 0;
    std::string file;
    friend bool operator==(const LoadedObject&, const LoadedObject&) = default;
};

// Every shared object mapped into the process now, the program and the kernel's own among them.
[[nodiscard]] std::vector<LoadedObject> loadedObjects();

// The whole pages of `object`'s relocation table that may be given back, as [begin, end); empty (begin
// == end) when there are none or the object is not loaded.
struct PageSpan {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    [[nodiscard]] std::size_t size() const { return end - begin; }
};
[[nodiscard]] PageSpan relocationTablePages(const LoadedObject& object);

// Gives back the relocation-table pages of every object loaded now that is not in `before`; the bytes
// given back.
std::size_t releaseRelocationTables(const std::vector<LoadedObject>& before);

} // namespace molvan::platform
