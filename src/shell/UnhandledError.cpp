#include "shell/UnhandledError.h"

#include "app/Exceptions.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <new>
#include <typeinfo>

namespace {
QString demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? QString::fromLatin1(text.get()) : QString::fromLatin1(name);
}
} // namespace

UnhandledError UnhandledError::from(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const FolvaneException& e) {
        return {e.kind(), e.message(), e.stack()};
    } catch (const std::bad_alloc& e) {
        return {QStringLiteral("OutOfMemoryException"), QString::fromLocal8Bit(e.what()), currentCallStack(2)};
    } catch (const std::exception& e) {
        return {demangled(typeid(e).name()), QString::fromLocal8Bit(e.what()), currentCallStack(2)};
    } catch (...) {
        return {QStringLiteral("UnknownException"), QString(), currentCallStack(2)};
    }
}
