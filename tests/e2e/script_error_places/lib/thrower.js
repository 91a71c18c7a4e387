// Runs up to the throw.
  throw 'boom in a required file';
