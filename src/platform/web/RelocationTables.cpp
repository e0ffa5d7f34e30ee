#include "platform/web/RelocationTables.h"

#include <algorithm>

#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace molvan::platform {

namespace {

std::uintptr_t pageSize()
{
    static const auto size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

// The table's pages in one loaded object, by its program headers (see the header for the rules).
PageSpan tablePages(const dl_phdr_info& info)
{
    const ElfW(Dyn)* dynamic = nullptr;
    for (int i = 0; i < info.dlpi_phnum; ++i)
        if (info.dlpi_phdr[i].p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
    if (!dynamic)
        return {};
    std::uintptr_t table = 0;
    std::size_t size = 0;
    for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        switch (entry->d_tag) {
        case DT_RELA:
        case DT_REL: table = entry->d_un.d_ptr; break;
        case DT_RELASZ:
        case DT_RELSZ: size = entry->d_un.d_val; break;
        case DT_TEXTREL: return {};
        case DT_FLAGS:
            if (entry->d_un.d_val & DF_TEXTREL)
                return {};
            break;
        default: break;
        }
    }
    if (table == 0 || size == 0)
        return {};
    // The loader turns the dynamic section's addresses into mapped ones where that section is writable;
    // where it is read-only (the kernel's vDSO) they stay relative to the load base, below it.
    if (table < info.dlpi_addr)
        table += info.dlpi_addr;
    const std::uintptr_t page = pageSize();
    const std::uintptr_t begin = (table + page - 1) & ~(page - 1);
    const std::uintptr_t end = (table + size) & ~(page - 1);
    if (end <= begin)
        return {};
    // Inside one loaded segment that is never writable, whole.
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info.dlpi_phdr[i];
        if (segment.p_type != PT_LOAD)
            continue;
        const std::uintptr_t from = info.dlpi_addr + segment.p_vaddr;
        const std::uintptr_t to = from + segment.p_memsz;
        if (begin >= from && end <= to)
            return (segment.p_flags & PF_W) ? PageSpan{} : PageSpan{begin, end};
    }
    return {};
}

template<typename Visit>
void eachObject(Visit visit)
{
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            (*static_cast<Visit*>(data))(*info);
            return 0;
        },
        &visit);
}

LoadedObject objectOf(const dl_phdr_info& info)
{
    return {static_cast<std::uintptr_t>(info.dlpi_addr), info.dlpi_name ? info.dlpi_name : ""};
}

} // namespace

std::vector<LoadedObject> loadedObjects()
{
    std::vector<LoadedObject> objects;
    eachObject([&objects](const dl_phdr_info& info) { objects.push_back(objectOf(info)); });
    return objects;
}

PageSpan relocationTablePages(const LoadedObject& object)
{
    PageSpan span;
    eachObject([&](const dl_phdr_info& info) {
        if (objectOf(info) == object)
            span = tablePages(info);
    });
    return span;
}

std::size_t releaseRelocationTables(const std::vector<LoadedObject>& before)
{
    std::size_t released = 0;
    eachObject([&](const dl_phdr_info& info) {
        if (std::find(before.begin(), before.end(), objectOf(info)) != before.end())
            return;
        const PageSpan span = tablePages(info);
        // On a private mapping of the file whose pages were never written, MADV_DONTNEED only unmaps
        // them: the next read maps the file's page again.
        if (span.size() > 0 && ::madvise(reinterpret_cast<void*>(span.begin), span.size(), MADV_DONTNEED) == 0)
            released += span.size();
    });
    return released;
}

} // namespace molvan::platform
