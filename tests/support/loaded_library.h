#pragma once

#include <string>

namespace veneerkit::test {

// A shared library loaded the way a host loads it (LoadLibraryW / dlopen), unloaded when destroyed.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const std::string& path);
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    void* symbol(const char* name) const;

    // The exported function name, typed as F; fails the test when it is missing.
    template <typename F>
    F* function(const char* name) const {
        return reinterpret_cast<F*>(symbol(name));
    }

private:
    void* handle_ = nullptr;
};

}  // namespace veneerkit::test
