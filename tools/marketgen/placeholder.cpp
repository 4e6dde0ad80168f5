namespace marketgen {}
