// Placeholder until the first converter lands.
namespace tl::convert {}
