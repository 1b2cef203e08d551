// Temporary: replaced by the real calculators.
#include "construction/calculators.h"
#include "core/session.h"
namespace tsbox {
void portDimensions(Session&) {
    backToMainLoop();
}
void boxDimensions(Session&) {
    backToMainLoop();
}
} // namespace tsbox
