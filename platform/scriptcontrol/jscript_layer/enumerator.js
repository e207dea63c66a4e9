// Enumerator: walks a host collection (its _NewEnum), a script array or a
// Variant array with atEnd(), item(), moveFirst() and moveNext(). Called
// without `new` it makes an Enumerator all the same.

function Enumerator(collection) {
  var self = new.target === undefined ? Object.create(Enumerator.prototype) : this;
  native.enumeratorInit(self, collection);
  return self;
}
// JScript's Enumerator declares seven parameters.
Object.defineProperty(Enumerator, 'length', {value: 7});

var proto = Enumerator.prototype;
layer.defineMethod(proto, 'atEnd', function atEnd() { return native.enumeratorAtEnd.call(this); });
layer.defineMethod(proto, 'item', function item() { return native.enumeratorItem.call(this); });
layer.defineMethod(proto, 'moveFirst', function moveFirst() { native.enumeratorMoveFirst.call(this); });
layer.defineMethod(proto, 'moveNext', function moveNext() { native.enumeratorMoveNext.call(this); });

layer.defineGlobal('Enumerator', Enumerator);
