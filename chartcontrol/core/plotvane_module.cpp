// The chart control library's module: the library is loaded by the program at run
// time; its exported entry points arrive with the automation layer.
namespace plotvane {
int moduleVersionMajor() { return 5; }
}  // namespace plotvane
