#pragma once

#include <string>

// A shared library opened while the program runs rather than linked to it, so that nothing of it
// (nor of the libraries it pulls in) is loaded at start-up. The handle is closed with its owner;
// the library itself stays mapped to the end of the process.
class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // False with the reason in `error` when the library cannot be opened.
    bool Open(const char* name, std::string& error);
    // Points `function` at the library's function `name`: false with the reason in `error` when
    // the library lacks it. The type of `function` is the caller's promise of its signature, so
    // callers take it from the library's own header (decltype(&Function)).
    template <class Function> bool Find(const char* name, Function& function, std::string& error) {
        function = reinterpret_cast<Function>(Symbol(name));
        if (!function)
            error = std::string("no ") + name + " in " + _name;
        return function != nullptr;
    }

private:
    void* Symbol(const char* name) const;

    void* _handle = nullptr;
    std::string _name;
};
