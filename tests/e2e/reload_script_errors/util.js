function greeting() { return 'hello v1'; }
