// The browser build has no file system (the data assets are built into the code). What the C
// and C++ libraries may still ask of one is answered "no such file", so that a look for the
// program's folder or a file finds none and goes the way the code takes for a missing file,
// rather than reading the runtime's placeholders as a success (an open answering descriptor 0).
mergeInto(LibraryManager.library, {
  __syscall_open: function(path, flags, varargs) {
    return -{{{ cDefine('ENOENT') }}};
  },
  __syscall_stat64: function(path, buf) {
    return -{{{ cDefine('ENOENT') }}};
  },
  __syscall_readlink: function(path, buf, bufsize) {
    return -{{{ cDefine('ENOENT') }}};
  },
  __syscall_getcwd: function(buf, size) {
    return -{{{ cDefine('ENOENT') }}};
  },
  fd_read: function(fd, iov, iovcnt, pnum) {
    return {{{ cDefine('EBADF') }}};
  },
  fd_seek: function(fd, offsetLow, offsetHigh, whence, newOffset) {
    return {{{ cDefine('EBADF') }}};
  },
});
