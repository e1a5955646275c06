void main() { gl_Position = u_MatrixMVP * vec4(a_Position, 1.0); }
