/*
 * Keeps one process-wide window factory, built on first use so that a static initializer elsewhere
 * can register early.
 */
#include "app/host/WindowFrontEnd.h"

namespace fl::app {

namespace {
WindowFactory& Factory() {
    static WindowFactory factory;
    return factory;
}
}  // namespace

void SetWindowFactory(WindowFactory factory) { Factory() = std::move(factory); }
const WindowFactory& GetWindowFactory() { return Factory(); }

}  // namespace fl::app
