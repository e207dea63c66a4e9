// JScript's error classes (errors.cpp): constructors taking (number,
// description), and every error with number and description (RegExpError
// is the regular expressions' own, 40_regexp.js).
native.installErrorClasses();

// JScript's errors all show as "[object Error]" when made text, whatever
// their name and message say: scripts read e.description or e.message.
layer.defineMethod(Error.prototype, 'toString', function toString() { return '[object Error]'; });
