/*
 * Collects the failures met while game code binds to a screen, so that one exception can report
 * them together. The constructor walks the tree and fills in handlers, the bind calls add their
 * own failures to the same list, and finish() turns a non-empty list into the exception.
 */
#include "platform/ui/UiBinder.h"

namespace hr {

// The base class is initialised before problems_, so the message is built while `problems` still
// has its strings; the move comes after.
UiLoadError::UiLoadError(const std::string& screen, std::vector<std::string> problems)
    : std::runtime_error([&] {
          std::string message = screen + ": " + std::to_string(problems.size()) + " problem(s)";
          for (const std::string& p : problems) message += "\n  " + p;
          return message;
      }()),
      problems_(std::move(problems)) {}

UiBinder::UiBinder(UiElement& screen, const UiHandlers& handlers) : screen_(screen) {
    resolveHandlers(screen, handlers);
}

void UiBinder::resolveHandlers(UiElement& e, const UiHandlers& handlers) {
    if (auto* s = dynamic_cast<UiSelectable*>(&e); s && !s->handlerName.empty()) {
        if (const UiHandler* h = handlers.find(s->handlerName))
            s->handler = *h;
        else
            problems_.push_back(std::string(UiElement::nameOf(e.kind())) + " \"" + e.name +
                                "\": no handler named \"" + s->handlerName + "\"");
    }
    for (const auto& c : e.children()) resolveHandlers(*c, handlers);
}

UiElement* UiBinder::findOne(std::string_view elementName) {
    // Uses findAll() and not find(), so that a duplicate name is reported instead of quietly
    // binding the first match.
    std::vector<UiElement*> found = screen_.findAll(elementName);
    if (found.size() == 1) return found.front();
    if (found.empty())
        problems_.push_back("no element named \"" + std::string(elementName) + "\"");
    else
        problems_.push_back(std::to_string(found.size()) + " elements are named \"" +
                            std::string(elementName) + "\"; a bound name must be unique");
    return nullptr;
}

void UiBinder::wrongKind(const UiElement& e, std::string_view wanted) {
    problems_.push_back("\"" + e.name + "\" is of kind " + std::string(UiElement::nameOf(e.kind())) +
                        ", not " + std::string(wanted));
}

void UiBinder::finish() const {
    if (!problems_.empty()) throw UiLoadError(screen_.name, problems_);
}

}  // namespace hr
