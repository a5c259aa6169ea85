// Built only by the tool_test_layering cases, each for one layer of the tool: the layer's own
// header is found, and the header of a layer it does not link is not.
#include OWN_HEADER
#include UNLINKED_HEADER
