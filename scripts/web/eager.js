//# allFunctionsCalledOnLoad
// The line above asks the browser to compile every function of this script while it streams
// the file in, off the page's thread: the runtime's start calls nearly all of them once, and
// compiling each at its first call held up the page's thread while the game's code compiled.
