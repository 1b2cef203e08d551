// Temporary: replaced by the real designs.
#include "core/session.h"
#include "design/designs.h"
namespace tsbox {
void ventedDesign(Session&) {
    backToMainLoop();
}
void sealedDesign(Session&) {
    backToMainLoop();
}
void maximumOutput(Session&) {
    backToMainLoop();
}
} // namespace tsbox
